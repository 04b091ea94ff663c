import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { Card, CardContent } from "@/kit/Card";
import { useTestConduct } from "@/typing/conduct/use_test_conduct";
import { HindiKeyboardHint } from "@/typing/keyboards/HindiKeyboardHint";
import { KeyboardChartToggle } from "@/typing/keyboards/KeyboardChartToggle";
import { types_unicode_hindi } from "@/typing/unicode_hindi";

/**
 * Before the exam, where the test allows it, the chart of the Unicode Hindi keyboard the test is typed with.
 * The exam screen itself never shows it.
 */
export function ExamKeyboardChartCard({ candidate }: { candidate: CandidateExamRow }) {
  const conduct = useTestConduct(candidate.test_id);
  if (!types_unicode_hindi(candidate.language, conduct.hindi_keyboard) || !conduct.keyboard_chart_before_exam) {
    return null;
  }
  return (
    <Card data-testid="exam-keyboard-chart">
      <CardContent className="grid gap-3">
        <HindiKeyboardHint keyboard={conduct.hindi_keyboard} />
        <KeyboardChartToggle keyboard={conduct.hindi_keyboard} />
      </CardContent>
    </Card>
  );
}
