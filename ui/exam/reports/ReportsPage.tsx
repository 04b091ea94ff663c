import { useSearchParams } from "react-router";
import { Button } from "@/kit/Button";
import { PageShell } from "@/kit/PageShell";
import { ExamResultsTab } from "./ExamResultsTab";
import { PracticeHistoryTab } from "./PracticeHistoryTab";

/** The admin's reports: exam results and practice history, one tab at a time, chosen by `tab` in the address. */
export function ReportsPage() {
  const [search, set_search] = useSearchParams();
  const practice = search.get("tab") === "practice";
  return (
    <PageShell
      title="Reports"
      subtitle="Exam results by test and batch, and practice history."
      backTo="/admin"
      backLabel="Admin"
      width="80rem"
    >
      <div className="flex gap-2">
        <Button type="button" variant={practice ? "outline" : "default"} onClick={() => set_search({})}>
          Exam results
        </Button>
        <Button
          type="button"
          variant={practice ? "default" : "outline"}
          onClick={() => set_search({ tab: "practice" })}
        >
          Practice history
        </Button>
      </div>
      {/* Only the shown tab is mounted, so each visit reads its data afresh. */}
      {practice ? <PracticeHistoryTab /> : <ExamResultsTab />}
    </PageShell>
  );
}
