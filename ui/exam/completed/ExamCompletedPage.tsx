import { useEffect, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { CircleCheckIcon, DownloadIcon, FileTextIcon, TriangleAlertIcon } from "lucide-react";
import { WorkingIcon } from "@/kit/WorkingIcon";
import { AdminPasswordDialog } from "@/foundation/AdminPasswordDialog";
import { useSettings } from "@/foundation/settings/settings";
import { is_hindi } from "@/content/languages";
import { hindi_font_for } from "@/typing/unicode_hindi";
import { AlertBanner } from "@/kit/AlertBanner";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardHeader, CardTitle } from "@/kit/Card";
import { useScreenAction } from "@/kit/use_screen_action";
import { error_text } from "@/platform/error_text";
import { LOGOUT_STATE } from "@/platform/navigation_state";
import { save_answer_sheet_pdf } from "@/exam/answer_sheet/answer_sheet_pdf";
import { usePdfHeadStart } from "@/exam/answer_sheet/use_pdf_head_start";
import { load_submitted_exam, type SubmittedExam } from "@/exam/session/exam_records";
import { completed_answer_sheet } from "./completed_answer_sheet";
import { read_completed_state } from "./completed_state";

const SAVE = "save";

/** After the exam: confirms the submission, shows the typed text and saves the answer sheet; left only by the invigilator. */
export function ExamCompletedPage() {
  const location = useLocation();
  const navigate = useNavigate();
  const { settings } = useSettings();
  const { candidate, sessionId, typedText = "" } = read_completed_state(location.state);
  const test_id = candidate?.test_id;
  const action = useScreenAction();
  const { setError } = action;

  const [loading, set_loading] = useState(true);
  const [submission, set_submission] = useState<SubmittedExam | null>(null);
  const [exit_open, set_exit_open] = useState(false);

  useEffect(() => {
    if (sessionId === undefined || test_id === undefined || test_id === null) {
      set_loading(false);
      return;
    }
    let current = true;
    load_submitted_exam(sessionId, test_id)
      .then((found) => {
        if (current) set_submission(found);
      })
      .catch((failure: unknown) => {
        console.error("Failed to load completed exam data:", failure);
        if (current) setError(`Could not load the saved result: ${error_text(failure)}`);
      })
      .finally(() => {
        if (current) set_loading(false);
      });
    return () => {
      current = false;
    };
  }, [sessionId, test_id, setError]);

  // The PDF writer and the answer sheet's faces load while the candidate reads the result, not after "Save" is
  // pressed. Only a head start: saving waits for them again, so a failure here is left for the save to report.
  usePdfHeadStart(true);

  function save() {
    if (!candidate) return;
    void action.run(
      SAVE,
      async () => {
        const data = completed_answer_sheet(settings.organization_name, candidate, submission, typedText);
        try {
          // The saved path is the green box's detail; a cancelled dialog leaves both boxes hidden.
          return (await save_answer_sheet_pdf(data)) ?? undefined;
        } catch (failure) {
          console.error("Failed to generate PDF:", failure);
          throw failure;
        }
      },
      { failureLead: "Could not save the PDF: " },
    );
  }

  const saving = action.running === SAVE;
  const saved_path = action.success;
  const hindi = candidate !== undefined && is_hindi(candidate.language);

  return (
    <div className="min-h-screen bg-page-gradient px-4 py-8">
      <div className="mx-auto flex w-full max-w-[56rem] flex-col gap-6">
        <Card className="items-center border-2 border-green-300 text-center">
          <CardContent className="flex flex-col items-center gap-3">
            <span className="flex size-20 items-center justify-center rounded-full bg-green-100 text-green-600">
              <CircleCheckIcon className="size-12" aria-hidden />
            </span>
            <h1 className="text-2xl font-bold tracking-tight">Test Submitted</h1>
            <p className="text-muted-foreground">
              {candidate
                ? `Thank you, ${candidate.name_english}. Your typing test has been recorded.`
                : "The typing test has been recorded."}
            </p>
          </CardContent>
        </Card>

        <Card>
          <CardHeader>
            <CardTitle className="flex items-center gap-2">
              <FileTextIcon className="size-5" aria-hidden />
              What the Candidate Typed
            </CardTitle>
          </CardHeader>
          <CardContent>
            {typedText !== "" ? (
              <div
                data-testid="typed-text"
                className={`max-h-64 overflow-y-auto rounded-md border bg-muted/40 p-3 whitespace-pre-wrap [overflow-wrap:anywhere] ${hindi ? "" : "font-mono text-sm"}`}
                style={hindi ? { fontFamily: hindi_font_for(typedText), fontSize: "1.25rem" } : undefined}
              >
                {typedText}
              </div>
            ) : (
              <p className="text-sm text-muted-foreground italic">No text was typed.</p>
            )}
          </CardContent>
        </Card>

        <Card>
          <CardContent className="flex flex-col gap-4">
            {saved_path && <AlertBanner tone="success" message="Answer sheet saved." detail={saved_path} />}
            <AlertBanner message={action.error} icon={TriangleAlertIcon} />
            <div className="grid grid-cols-2 gap-3">
              <Button type="button" disabled={saving || loading || !candidate} onClick={save}>
                {saving ? <WorkingIcon /> : <DownloadIcon />}
                {saving ? "Generating PDF…" : saved_path ? "Save Again" : "Save Answer Sheet (PDF)"}
              </Button>
              <Button type="button" variant="outline" onClick={() => set_exit_open(true)}>
                Back to Home Screen
              </Button>
            </div>
          </CardContent>
        </Card>
      </div>
      <AdminPasswordDialog
        open={exit_open}
        onOpenChange={set_exit_open}
        title="Invigilator check"
        description="Ask the invigilator to enter the admin password to close this result and return to the home screen."
        confirmLabel="Go to home screen"
        onConfirmed={() => navigate("/", { replace: true, state: LOGOUT_STATE })}
      />
    </div>
  );
}
