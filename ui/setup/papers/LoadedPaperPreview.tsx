import { AlertBanner } from "@/kit/AlertBanner";
import { CONVERTED_FROM_UNICODE } from "@/typing/hindi_text_import";
import { is_hindi } from "@/content/languages";
import { class_names } from "@/kit/class_names";
import { paper_text_style, preview_of } from "./paper_text";

export interface LoadedPaperPreviewProps {
  text: string;
  language: string;
  /** Whether the language already has a paper that saving will replace. */
  replacing: boolean;
  /** Whether the text was converted from Unicode Devanagari to the legacy encoding. */
  converted?: boolean;
}

/** What saving will do with the loaded file, and the file's text as it will look. */
export function LoadedPaperPreview({ text, language, replacing, converted = false }: LoadedPaperPreviewProps) {
  const hindi = is_hindi(language);
  const { shown, note } = preview_of(text);
  return (
    <div className="grid gap-3">
      {converted && <AlertBanner message={CONVERTED_FROM_UNICODE} tone="info" />}
      <p className="text-sm" data-testid="paper-announcement">
        File loaded ({text.length} characters). Saving will set this as the <strong>{language}</strong> question paper
        {replacing && ` (replacing the existing ${language} paper)`}.
      </p>
      <div
        className={class_names(
          "rounded-lg border p-3",
          hindi ? "border-blue-200 bg-blue-50" : "border-gray-200 bg-gray-50",
        )}
      >
        <p className="mb-2 text-xs font-medium text-muted-foreground">{hindi ? "Devlys 010 Preview:" : "Preview:"}</p>
        <pre
          data-testid="paper-preview"
          className="max-h-80 overflow-auto break-words whitespace-pre-wrap"
          style={paper_text_style(language)}
        >
          {shown}
        </pre>
        {note && <p className="mt-2 text-xs text-muted-foreground">{note}</p>}
      </div>
    </div>
  );
}
