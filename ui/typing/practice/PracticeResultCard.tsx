import type { TypingResult } from "@/typing/scorer";

function tiles(result: TypingResult): [string, string][] {
  return [
    ["Gross WPM", result.gross_wpm.toFixed(1)],
    ["Net WPM", result.net_wpm.toFixed(1)],
    ["Accuracy", `${result.accuracy_percentage.toFixed(1)}%`],
    ["Total Chars", String(result.total_characters)],
    ["Correct", String(result.correct_characters)],
    ["Incorrect", String(result.incorrect_characters)],
  ];
}

/** The six figures of a finished practice. */
export function PracticeResultCard({ result }: { result: TypingResult }) {
  return (
    <div data-slot="practice-result" className="grid grid-cols-3 gap-3 md:grid-cols-6">
      {tiles(result).map(([label, value]) => (
        <div key={label} className="flex flex-col items-center gap-1 rounded-lg border bg-slate-50 px-2 py-3">
          <span className="text-2xl font-bold tabular-nums">{value}</span>
          <span className="text-xs text-muted-foreground">{label}</span>
        </div>
      ))}
    </div>
  );
}
