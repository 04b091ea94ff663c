import { memo, type KeyboardEvent, type MouseEvent } from "react";
import { FileTextIcon, PencilIcon, Trash2Icon } from "lucide-react";
import { Button } from "@/kit/Button";
import { class_names } from "@/kit/class_names";
import { is_hindi, LEGACY_HINDI_FONT_STACK } from "@/content/languages";
import type { PracticePassage } from "@/content/practice_passage";
import { DifficultyBadge } from "./DifficultyBadge";

/** Enough text for two lines at any width; a long passage is never laid out whole just to be clipped. */
const PREVIEW_CHARACTERS = 300;

export interface PassageRowProps {
  passage: PracticePassage;
  selected: boolean;
  onSelect(id: number): void;
  onEdit(passage: PracticePassage): void;
  onDelete(passage: PracticePassage): void;
}

export const PassageRow = memo(function PassageRow({ passage, selected, onSelect, onEdit, onDelete }: PassageRowProps) {
  const hindi = is_hindi(passage.language);
  // The row's own click selects; its buttons must not.
  const act = (action: () => void) => (event: MouseEvent) => {
    event.stopPropagation();
    action();
  };
  const key_down = (event: KeyboardEvent) => {
    if (event.key === "Enter" && event.target === event.currentTarget) onSelect(passage.id);
  };

  return (
    <div
      data-slot="passage-row"
      data-selected={selected}
      tabIndex={0}
      onClick={() => onSelect(passage.id)}
      onKeyDown={key_down}
      className={class_names(
        "flex cursor-pointer items-start gap-3 rounded-lg border p-3 outline-none transition-colors focus-visible:ring-[3px] focus-visible:ring-ring/50",
        selected ? "border-blue-500 bg-blue-50 ring-2 ring-blue-200" : "border-slate-200 bg-white hover:bg-slate-50",
      )}
    >
      <FileTextIcon className="mt-0.5 size-5 shrink-0 text-slate-400" aria-hidden />
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-2">
          <span className="truncate font-medium">{passage.title}</span>
          <DifficultyBadge level={passage.difficulty_level} />
        </div>
        <p
          className="mt-1 line-clamp-2 text-sm break-words text-muted-foreground"
          style={hindi ? { fontFamily: LEGACY_HINDI_FONT_STACK, fontSize: "1.1rem" } : undefined}
        >
          {passage.content.slice(0, PREVIEW_CHARACTERS)}
        </p>
      </div>
      <div className="flex shrink-0 gap-1">
        <Button
          type="button"
          variant="ghost"
          size="icon-sm"
          title="Edit"
          aria-label="Edit"
          onClick={act(() => onEdit(passage))}
        >
          <PencilIcon />
        </Button>
        <Button
          type="button"
          variant="ghost"
          size="icon-sm"
          title="Delete"
          aria-label="Delete"
          className="text-red-600 hover:bg-red-50 hover:text-red-700"
          onClick={act(() => onDelete(passage))}
        >
          <Trash2Icon />
        </Button>
      </div>
    </div>
  );
});
