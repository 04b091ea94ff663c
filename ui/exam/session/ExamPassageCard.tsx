import { memo, useMemo } from "react";
import { Card, CardContent } from "@/kit/Card";
import { LEGACY_HINDI_FONT_STACK } from "@/content/languages";
import { PassageViewAfterPaint } from "@/typing/PassageViewAfterPaint";
import type { PassageMarks } from "@/typing/passage_marks";
import type { ValueStore } from "@/typing/value_store";

export interface ExamPassageCardProps {
  content: string;
  /** The typed text: a key re-renders the passage, not this card or the screen around it. */
  typed: ValueStore<string>;
  hindi: boolean;
  hindiFontSize: number;
  /** The Hindi font list: the legacy fonts, or the Unicode font for a Unicode keyboard. */
  hindiFontFamily?: string;
  englishFontSize: number;
  marks: PassageMarks;
}

/** The question paper; memoised so the countdown's ticks leave it alone; a key redraws only the passage inside. */
export const ExamPassageCard = memo(function ExamPassageCard({
  content,
  typed,
  hindi,
  hindiFontSize,
  hindiFontFamily = LEGACY_HINDI_FONT_STACK,
  englishFontSize,
  marks,
}: ExamPassageCardProps) {
  const devlys_style = useMemo(
    () => ({ fontFamily: hindiFontFamily, fontSize: hindiFontSize }),
    [hindiFontFamily, hindiFontSize],
  );
  const english_style = useMemo(() => ({ fontSize: englishFontSize }), [englishFontSize]);
  return (
    <Card data-testid="exam-passage" className="py-4">
      <CardContent className="px-4">
        <PassageViewAfterPaint
          rawContent={content}
          typed={typed}
          hindi={hindi}
          devlysStyle={devlys_style}
          englishStyle={english_style}
          marks={marks}
        />
      </CardContent>
    </Card>
  );
});
