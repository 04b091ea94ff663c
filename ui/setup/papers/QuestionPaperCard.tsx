import { useId, useState } from "react";
import { FileTextIcon, PencilIcon, SaveIcon, XIcon } from "lucide-react";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { Input } from "@/kit/Input";
import { Label } from "@/kit/Label";
import { Textarea } from "@/kit/Textarea";
import { useScreenAction } from "@/kit/use_screen_action";
import { hindi_text_for_storage } from "@/typing/hindi_text_import";
import { is_hindi } from "@/content/languages";
import { paper_text_style, preview_of } from "./paper_text";
import { paper_saved_message, update_question_paper, type QuestionPaperRow } from "./question_papers";

export const EMPTY_PAPER_EDIT = "Paper name and content cannot be empty.";

export interface QuestionPaperCardProps {
  language: string;
  paper: QuestionPaperRow | null;
  onUpdated: () => void;
}

// A fixed tall box that scrolls: a long paper must not stretch the page.
const PAPER_BOX = "h-80 resize-y [field-sizing:fixed] whitespace-pre-wrap";

/** One language's current paper, shown read-only or edited in place. */
export function QuestionPaperCard({ language, paper, onUpdated }: QuestionPaperCardProps) {
  const hindi = is_hindi(language);
  const name_id = useId();
  const content_id = useId();
  const [editing, setEditing] = useState(false);
  const [name, setName] = useState(paper?.paper_name ?? "");
  const [content, setContent] = useState(paper?.content ?? "");
  const [followed, setFollowed] = useState(paper);
  const save = useScreenAction();

  // Outside editing the fields follow the stored paper; while editing they keep what was typed.
  if (followed !== paper && !editing) {
    setFollowed(paper);
    setName(paper?.paper_name ?? "");
    setContent(paper?.content ?? "");
  }

  function start_editing() {
    setName(paper?.paper_name ?? "");
    setContent(paper?.content ?? "");
    setEditing(true);
  }

  function cancel() {
    setName(paper?.paper_name ?? "");
    setContent(paper?.content ?? "");
    setFollowed(paper);
    setEditing(false);
  }

  async function save_edit() {
    if (!paper) return;
    if (name.trim() === "" || content.trim() === "") {
      save.clearMessages();
      save.setError(EMPTY_PAPER_EDIT);
      return;
    }
    const trimmed = name.trim();
    const saved = await save.run(
      "save",
      async () => {
        // Unicode Devanagari typed or pasted into the Hindi paper is stored in the legacy encoding too.
        const stored = is_hindi(language) ? hindi_text_for_storage(content) : content;
        await update_question_paper(paper.id, stored, trimmed);
        return paper_saved_message(trimmed, language);
      },
      { failureLead: "Could not save: " },
    );
    if (saved) {
      setEditing(false);
      onUpdated();
    }
  }

  return (
    <Card data-language={language} className="min-w-0">
      <CardHeader className="grid-cols-[1fr_auto]">
        <div className="min-w-0">
          <CardTitle className="flex items-center gap-2">
            <FileTextIcon className="size-5 shrink-0" aria-hidden />
            {language}
            {hindi && <span className="text-xs font-normal text-gray-500">(Devlys 010)</span>}
          </CardTitle>
          <CardDescription className="mt-1.5 truncate">
            {paper ? paper.paper_name : "No paper loaded yet"}
          </CardDescription>
        </div>
        <div className="flex items-start gap-2">
          {paper && !editing && (
            <Button type="button" variant="outline" size="sm" onClick={start_editing}>
              <PencilIcon />
              Edit
            </Button>
          )}
          {editing && (
            <>
              <Button type="button" variant="outline" size="sm" onClick={cancel}>
                <XIcon />
                Cancel
              </Button>
              <Button type="button" size="sm" onClick={() => void save_edit()}>
                <SaveIcon />
                Save
              </Button>
            </>
          )}
        </div>
      </CardHeader>
      <CardContent className="grid gap-3">
        {save.banners}
        {!paper && (
          <p className="rounded-lg border border-dashed p-6 text-center text-sm text-muted-foreground">
            Load a {language} question paper using the form above.
          </p>
        )}
        {paper && !editing && <StoredPaperText language={language} content={content} />}
        {paper && editing && (
          <>
            <div className="grid gap-2">
              <Label htmlFor={name_id}>Paper Name</Label>
              <Input id={name_id} value={name} onChange={(event) => setName(event.target.value)} />
            </div>
            <div className="grid gap-2">
              <Label htmlFor={content_id}>{hindi ? "Content (Native Devlys 010 Editing)" : "Content"}</Label>
              <Textarea
                id={content_id}
                value={content}
                onChange={(event) => setContent(event.target.value)}
                spellCheck={false}
                autoCorrect="off"
                autoCapitalize="off"
                className={PAPER_BOX}
                style={paper_text_style(language)}
              />
              {hindi && (
                <p className="text-xs text-muted-foreground">
                  Type directly using your standard Devlys keyboard layout. The text is saved in its raw format and
                  rendered visually as Hindi.
                </p>
              )}
            </div>
          </>
        )}
      </CardContent>
    </Card>
  );
}

/** The stored paper, read-only; a very long one by its beginning, since Edit opens the whole text anyway. */
function StoredPaperText({ language, content }: { language: string; content: string }) {
  const { shown, note } = preview_of(content);
  return (
    <>
      <Textarea
        aria-label={`${language} question paper`}
        readOnly
        value={shown}
        className={`${PAPER_BOX} bg-muted`}
        style={paper_text_style(language)}
      />
      {note && <p className="text-xs text-muted-foreground">{note} Edit shows the whole paper.</p>}
    </>
  );
}
