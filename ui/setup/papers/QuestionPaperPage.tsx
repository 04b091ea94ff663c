import { useCallback, useEffect, useId, useState, type ChangeEvent } from "react";
import { UploadIcon } from "lucide-react";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { Input } from "@/kit/Input";
import { Label } from "@/kit/Label";
import { PageShell } from "@/kit/PageShell";
import { SelectField } from "@/kit/SelectField";
import { useScreenAction } from "@/kit/use_screen_action";
import { error_text } from "@/platform/error_text";
import { is_hindi, LANGUAGE_CHOICES } from "@/content/languages";
import { read_typing_text_file } from "@/typing/text_limits";
import { useHindiFileText } from "@/typing/use_hindi_file_text";
import { LoadedPaperPreview } from "./LoadedPaperPreview";
import { PaperConversionStatus } from "./PaperConversionStatus";
import { paper_name_from_file_name } from "./paper_text";
import { QuestionPaperCard } from "./QuestionPaperCard";
import {
  list_question_papers,
  paper_saved_message,
  save_question_paper,
  type QuestionPaperRow,
} from "./question_papers";

export const EMPTY_FILE_MESSAGE = "The selected file is empty.";

/** Loads each language's question paper from a text file, and shows and edits the current ones. */
export function QuestionPaperPage() {
  const name_id = useId();
  const file_id = useId();
  const [papers, setPapers] = useState<QuestionPaperRow[]>([]);
  const [language, setLanguage] = useState<string>(LANGUAGE_CHOICES[0]);
  const [paperName, setPaperName] = useState("");
  const [fileText, setFileText] = useState<string | null>(null);
  // A Unicode Devanagari file for the Hindi paper is stored in the legacy encoding.
  const prepared = useHindiFileText(fileText, is_hindi(language));
  const loadedText = prepared.text;
  // A new key empties the file chooser.
  const [fileInputKey, setFileInputKey] = useState(0);
  const action = useScreenAction();
  const { setError } = action;

  const load_papers = useCallback(async () => {
    try {
      setPapers(await list_question_papers());
    } catch (failure) {
      setError(`Could not load question papers: ${error_text(failure)}`);
    }
  }, [setError]);

  useEffect(() => {
    void load_papers();
  }, [load_papers]);

  const paper_of = (choice: string) => papers.find((paper) => paper.language === choice) ?? null;

  async function choose_file(event: ChangeEvent<HTMLInputElement>) {
    const file = event.target.files?.[0];
    if (!file) return;
    if (paperName === "") setPaperName(paper_name_from_file_name(file.name));
    try {
      const text = await read_typing_text_file(file, "paper");
      if (text.trim() === "") {
        setError(EMPTY_FILE_MESSAGE);
        return;
      }
      action.clearMessages();
      setFileText(text);
    } catch (failure) {
      setError(error_text(failure));
    }
  }

  async function save() {
    if (loadedText === null) return;
    const name = paperName.trim();
    const saved = await action.run(
      "save",
      async () => {
        await save_question_paper(language, name, loadedText);
        return paper_saved_message(name, language);
      },
      { failureLead: "Could not save the paper: " },
    );
    if (!saved) return;
    setPaperName("");
    setFileText(null);
    setFileInputKey((key) => key + 1);
    await load_papers();
  }

  const can_save = loadedText !== null && paperName.trim() !== "" && !action.busy;

  return (
    <PageShell
      title="Question Paper"
      subtitle="Load question paper text files for English and Hindi. Hindi files should be in Devlys 010 encoding — they will be displayed in Devanagari."
      backTo="/admin"
    >
      {action.banners}
      <Card>
        <CardHeader>
          <CardTitle className="flex items-center gap-2">
            <UploadIcon className="size-5" aria-hidden />
            Load Question Paper
          </CardTitle>
          <CardDescription>
            Select a language, choose a .txt file, name it, then save.
            {is_hindi(language) && (
              <>
                {" "}
                <span className="text-blue-600">Hindi: upload Devlys 010 encoded .txt files.</span>
              </>
            )}
          </CardDescription>
        </CardHeader>
        <CardContent className="grid gap-4">
          <div className="grid items-end gap-4 md:grid-cols-[10rem_1fr_1fr_auto]">
            <SelectField label="Language" value={language} onValueChange={setLanguage} choices={LANGUAGE_CHOICES} />
            <div className="grid gap-2">
              <Label htmlFor={name_id}>Paper Name</Label>
              <Input
                id={name_id}
                placeholder="e.g. Set A"
                value={paperName}
                onChange={(event) => setPaperName(event.target.value)}
              />
            </div>
            <div className="grid gap-2">
              <Label htmlFor={file_id}>Text File (.txt)</Label>
              <Input
                key={fileInputKey}
                id={file_id}
                type="file"
                accept=".txt,text/plain"
                onChange={(event) => void choose_file(event)}
              />
            </div>
            <Button type="button" disabled={!can_save} onClick={() => void save()}>
              Save Paper
            </Button>
          </div>
          <PaperConversionStatus state={prepared} />
          {loadedText !== null && (
            <LoadedPaperPreview
              text={loadedText}
              language={language}
              replacing={paper_of(language) !== null}
              converted={prepared.converted}
            />
          )}
        </CardContent>
      </Card>
      <div className="grid gap-6 md:grid-cols-2">
        {LANGUAGE_CHOICES.map((choice) => (
          <QuestionPaperCard
            key={choice}
            language={choice}
            paper={paper_of(choice)}
            onUpdated={() => void load_papers()}
          />
        ))}
      </div>
    </PageShell>
  );
}
