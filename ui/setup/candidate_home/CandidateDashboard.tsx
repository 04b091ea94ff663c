import { useEffect, type ReactNode } from "react";
import { useNavigate } from "react-router";
import { DumbbellIcon, UserPenIcon } from "lucide-react";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { useSession } from "@/foundation/session";
import { Button } from "@/kit/Button";
import { Card, CardContent } from "@/kit/Card";
import { PageShell } from "@/kit/PageShell";
import { useScreenAction } from "@/kit/use_screen_action";
import { get_candidate_exam } from "@/setup/candidates/candidate_records";
import { CandidateTestButton } from "./CandidateTestButton";
import { ExamKeyboardChartCard } from "./ExamKeyboardChartCard";

const or_dash = (text: string | null | undefined) => (text ? text : "—");

function batch_text(row: CandidateExamRow): string {
  const name = or_dash(row.batch_name);
  return row.batch_start_time ? `${name} (${row.batch_start_time}–${row.batch_end_time ?? ""})` : name;
}

function detail_pairs(row: CandidateExamRow): Array<[string, ReactNode]> {
  return [
    ["Roll No.", row.roll_number],
    ["Name", row.name_hindi ? `${row.name_english} / ${row.name_hindi}` : row.name_english],
    ["Mobile", or_dash(row.mobile_number)],
    ["Place", or_dash(row.place_name)],
    ["Test", or_dash(row.test_name)],
    ["Batch", batch_text(row)],
    ["Medium", row.language],
    ["Remark", or_dash(row.remark)],
  ];
}

const BIG_BUTTON = "h-14 text-base";

/** The candidate's home: their details as stored now, and the ways to the self-edit, practice and the test. */
export function CandidateDashboard() {
  const { session, updateCandidate } = useSession();
  const navigate = useNavigate();
  const action = useScreenAction();
  const { run } = action;
  const exam_id = session.role === "candidate" ? session.candidate.exam_id : null;

  // Shows what is stored now: the admin or an exam may have changed the status since the login.
  useEffect(() => {
    if (exam_id === null) return;
    void run(
      "refresh",
      async () => {
        const row = await get_candidate_exam(exam_id);
        if (row) updateCandidate(row);
      },
      { failureLead: "Could not refresh your details: " },
    );
  }, [exam_id, run, updateCandidate]);

  if (session.role !== "candidate") return null;
  const row = session.candidate;

  return (
    <PageShell
      title={`Welcome, ${row.name_english}`}
      subtitle="Check your details, practise, then start the test when the invigilator tells you."
      showLogout
      width="48rem"
    >
      {action.banners}
      <Card>
        <CardContent>
          <dl className="grid gap-x-8 gap-y-4 sm:grid-cols-2">
            {detail_pairs(row).map(([label, value]) => (
              <div key={label} className="min-w-0">
                <dt className="text-xs font-medium tracking-wide text-muted-foreground uppercase">{label}</dt>
                <dd className="mt-0.5 break-words">{value}</dd>
              </div>
            ))}
          </dl>
        </CardContent>
      </Card>
      <div className="grid gap-3 sm:grid-cols-3">
        <Button
          type="button"
          variant="outline"
          size="lg"
          className={BIG_BUTTON}
          onClick={() => navigate("/candidate/edit")}
        >
          <UserPenIcon />
          Edit details
        </Button>
        <Button
          type="button"
          variant="secondary"
          size="lg"
          className={BIG_BUTTON}
          onClick={() => navigate("/candidate/practice")}
        >
          <DumbbellIcon />
          Practice
        </Button>
        <CandidateTestButton candidate={row} className={BIG_BUTTON} />
      </div>
      <ExamKeyboardChartCard candidate={row} />
    </PageShell>
  );
}
