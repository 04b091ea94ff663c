import { useId, useState, type ChangeEvent, type FormEvent } from "react";
import { AlertBanner } from "@/kit/AlertBanner";
import { useBusyAction } from "@/kit/use_busy_action";
import { Button } from "@/kit/Button";
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from "@/kit/Dialog";
import { FormField } from "@/kit/FormField";
import { Input } from "@/kit/Input";
import { Label } from "@/kit/Label";
import { ChoiceSelect } from "@/kit/ChoiceSelect";
import { Textarea } from "@/kit/Textarea";
import { error_text } from "@/platform/error_text";
import { is_hindi, LANGUAGE_CHOICES, LEGACY_HINDI_FONT_STACK, MONOSPACE_FONT_STACK } from "@/content/languages";
import type { PracticePassage } from "@/content/practice_passage";
import { read_typing_text_file } from "@/typing/text_limits";
import { ConversionError } from "@/typing/legacy_hindi_codes";
import {
  conversion_refusal,
  CONVERTED_FROM_UNICODE,
  hindi_text_for_storage,
  hindi_text_from_file,
} from "@/typing/hindi_text_import";
import {
  add_practice_passage,
  DIFFICULTY_LEVELS,
  update_practice_passage,
  type PracticePassageFields,
} from "./practice_data";

export interface PassageEditorDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  /** The passage to change; null adds a new one. */
  passage: PracticePassage | null;
  /** The language of a new passage. */
  defaultLanguage: string;
  /** Awaited before the dialog closes. */
  onSaved(id: number, language: string): Promise<void>;
}

function blank_form(language: string): PracticePassageFields {
  return { title: "", language, content: "", difficulty_level: "Medium" };
}

function form_of(passage: PracticePassage): PracticePassageFields {
  const { title, language, content, difficulty_level } = passage;
  return { title, language, content, difficulty_level };
}

/** The file's name without a final ".txt" in any letter case. */
function title_from_file_name(name: string): string {
  return name.replace(/\.txt$/i, "");
}

/** Adds a practice passage or changes one: typed, pasted or loaded from a text file. */
export function PassageEditorDialog({
  open,
  onOpenChange,
  passage,
  defaultLanguage,
  onSaved,
}: PassageEditorDialogProps) {
  const [form, set_form] = useState<PracticePassageFields>(() => blank_form(defaultLanguage));
  const [error, set_error] = useState<string | null>(null);
  // What became of the last loaded file: converted from Unicode, or holding codes the fonts do not draw.
  const [notice, set_notice] = useState<{ text: string; tone: "info" | "caution" } | null>(null);
  // A new key empties the file chooser.
  const [file_key, set_file_key] = useState(0);
  const [filled_for, set_filled_for] = useState<readonly unknown[] | null>(null);
  const { busy, run, guard_open_change } = useBusyAction();
  const ids = { title: useId(), language: useId(), level: useId(), file: useId(), text: useId() };

  // Each opening, and a new passage or language while open, starts from a fresh form.
  const fill_key = [passage, defaultLanguage] as const;
  const stale = filled_for === null || filled_for.some((value, i) => value !== fill_key[i]);
  if (open && stale) {
    set_filled_for(fill_key);
    set_form(passage ? form_of(passage) : blank_form(defaultLanguage));
    set_error(null);
    set_notice(null);
    set_file_key((key) => key + 1);
  } else if (!open && filled_for !== null) {
    set_filled_for(null);
  }

  const change = (fields: Partial<PracticePassageFields>) => set_form((now) => ({ ...now, ...fields }));
  const request_open_change = guard_open_change(onOpenChange);

  async function load_file(event: ChangeEvent<HTMLInputElement>) {
    const file = event.target.files?.[0];
    if (!file) return;
    let text: string;
    try {
      text = await read_typing_text_file(file, "passage");
    } catch (failure) {
      set_error(error_text(failure));
      return;
    }
    set_notice(null);
    if (is_hindi(form.language)) {
      try {
        const prepared = await hindi_text_from_file(text);
        text = prepared.text;
        if (prepared.converted) set_notice({ text: CONVERTED_FROM_UNICODE, tone: "info" });
        else if (prepared.warning) set_notice({ text: prepared.warning, tone: "caution" });
      } catch (failure) {
        // Refused whole: the text box keeps what it had.
        set_error(failure instanceof ConversionError ? conversion_refusal(failure) : error_text(failure));
        return;
      }
    }
    const loaded = text;
    set_form((now) => ({
      ...now,
      content: loaded,
      // A title already there stays, even one of spaces.
      title: now.title === "" ? title_from_file_name(file.name) : now.title,
    }));
  }

  function save(event: FormEvent) {
    event.preventDefault();
    void run(async () => {
      set_error(null);
      try {
        // Unicode Devanagari typed or pasted into a Hindi passage is stored in the legacy encoding too.
        const content = is_hindi(form.language) ? hindi_text_for_storage(form.content) : form.content;
        const fields = { ...form, content };
        let id: number;
        if (passage) {
          await update_practice_passage(passage.id, fields);
          id = passage.id;
        } else {
          id = await add_practice_passage(fields.title, fields.language, fields.content, fields.difficulty_level);
        }
        await onSaved(id, form.language);
        onOpenChange(false);
      } catch (failure) {
        set_error(error_text(failure));
      }
    });
  }

  const hindi = is_hindi(form.language);
  return (
    <Dialog open={open} onOpenChange={request_open_change}>
      <DialogContent className="max-h-[calc(100vh-2rem)] overflow-y-auto sm:max-w-2xl">
        <form onSubmit={save} className="grid gap-4">
          <DialogHeader>
            <DialogTitle>{passage ? "Edit passage" : "Add practice passage"}</DialogTitle>
            <DialogDescription>
              Type or paste the text, or load a .txt file. Hindi passages use Devlys 010 encoding.
            </DialogDescription>
          </DialogHeader>
          <AlertBanner message={error} />
          <AlertBanner message={notice?.text} tone={notice?.tone} />
          <FormField
            id={ids.title}
            label="Title"
            placeholder="e.g. Office letter 1"
            value={form.title}
            onChange={(event) => change({ title: event.target.value })}
          />
          <div className="grid gap-4 sm:grid-cols-[1fr_1fr_1.4fr]">
            <div className="grid gap-2">
              <Label htmlFor={ids.language}>Language</Label>
              <ChoiceSelect
                id={ids.language}
                className="w-full"
                value={form.language}
                onValueChange={(language) => change({ language })}
                choices={LANGUAGE_CHOICES}
              />
            </div>
            <div className="grid gap-2">
              <Label htmlFor={ids.level}>Difficulty</Label>
              <ChoiceSelect
                id={ids.level}
                className="w-full"
                value={form.difficulty_level}
                onValueChange={(level) => change({ difficulty_level: level })}
                choices={DIFFICULTY_LEVELS}
              />
            </div>
            <div className="grid gap-2">
              <Label htmlFor={ids.file}>Load from .txt</Label>
              <Input
                key={file_key}
                id={ids.file}
                type="file"
                accept=".txt"
                className="text-xs"
                onChange={(event) => void load_file(event)}
              />
            </div>
          </div>
          <div className="grid gap-2">
            <Label htmlFor={ids.text}>Text</Label>
            <Textarea
              id={ids.text}
              value={form.content}
              spellCheck={false}
              onChange={(event) => change({ content: event.target.value })}
              className="h-60 min-h-60 resize-y field-sizing-fixed"
              style={
                hindi
                  ? { fontFamily: LEGACY_HINDI_FONT_STACK, fontSize: "1.25rem" }
                  : { fontFamily: MONOSPACE_FONT_STACK, fontSize: "0.875rem" }
              }
            />
            <p className="text-xs text-muted-foreground">{form.content.length} characters</p>
          </div>
          <DialogFooter>
            <Button type="button" variant="outline" disabled={busy} onClick={() => request_open_change(false)}>
              Cancel
            </Button>
            <Button type="submit" disabled={busy}>
              {passage ? "Save changes" : "Add passage"}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
