import { PlusIcon } from "lucide-react";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { LANGUAGE_CHOICES } from "@/content/languages";
import type { PracticePassage } from "@/content/practice_passage";
import { PassageRow } from "./PassageRow";

export interface PassagesCardProps {
  language: string;
  /** The chosen language's passages, in list order. */
  passages: readonly PracticePassage[];
  selectedId: number | null;
  onLanguage(language: string): void;
  onSelect(id: number): void;
  onAdd(): void;
  onEdit(passage: PracticePassage): void;
  onDelete(passage: PracticePassage): void;
}

export function PassagesCard({
  language,
  passages,
  selectedId,
  onLanguage,
  onSelect,
  onAdd,
  onEdit,
  onDelete,
}: PassagesCardProps) {
  return (
    <Card className="lg:col-span-2">
      <CardHeader className="grid-cols-[1fr_auto]">
        <CardTitle>Passages</CardTitle>
        <CardDescription>Practice passages. Exam question papers are not shown here.</CardDescription>
        <Button type="button" size="sm" className="col-start-2 row-span-2 row-start-1 self-start" onClick={onAdd}>
          <PlusIcon />
          Add passage
        </Button>
      </CardHeader>
      <CardContent className="flex flex-col gap-4">
        <div className="flex gap-2">
          {LANGUAGE_CHOICES.map((choice) => (
            <Button
              key={choice}
              type="button"
              variant={choice === language ? "default" : "outline"}
              aria-pressed={choice === language}
              onClick={() => onLanguage(choice)}
            >
              {choice}
            </Button>
          ))}
        </div>
        {passages.length === 0 ? (
          <div className="rounded-lg border border-dashed p-8 text-center text-sm text-muted-foreground">
            No {language} passages yet. Add one with New passage.
          </div>
        ) : (
          <div className="flex max-h-[55vh] flex-col gap-2 overflow-y-auto p-1">
            {passages.map((passage) => (
              <PassageRow
                key={passage.id}
                passage={passage}
                selected={passage.id === selectedId}
                onSelect={onSelect}
                onEdit={onEdit}
                onDelete={onDelete}
              />
            ))}
          </div>
        )}
      </CardContent>
    </Card>
  );
}
