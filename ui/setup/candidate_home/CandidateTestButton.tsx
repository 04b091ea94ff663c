import { useState } from "react";
import { useNavigate } from "react-router";
import { CircleCheckIcon, CirclePlayIcon } from "lucide-react";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { Button } from "@/kit/Button";
import { ConfirmDialog } from "@/kit/ConfirmDialog";
import { class_names } from "@/kit/class_names";

interface TestButtonLook {
  label: string;
  done: boolean;
  /** Absent when the button is disabled. */
  confirm?: { title: string; text: string; label: string };
}

/** What the test button offers for the assignment's status. */
export function test_button_look(candidate: CandidateExamRow): TestButtonLook {
  if (candidate.status === "Completed") return { label: "Test completed", done: true };
  if (candidate.status === "In Progress") {
    return {
      label: "Resume test",
      done: false,
      confirm: {
        title: "Resume your test?",
        text: "Your earlier attempt was not finished. It continues with the saved text and remaining time.",
        label: "Resume test",
      },
    };
  }
  return {
    label: "Start test",
    done: false,
    confirm: {
      title: "Ready to start the test?",
      text: `${candidate.test_name || "The test"} (${candidate.language}) will start and the timer begins immediately.`,
      label: "Start test",
    },
  };
}

/** The home's way into the exam, after a confirmation; a completed test cannot be started again. */
export function CandidateTestButton({ candidate, className }: { candidate: CandidateExamRow; className?: string }) {
  const navigate = useNavigate();
  const [open, setOpen] = useState(false);
  const look = test_button_look(candidate);
  const Icon = look.done ? CircleCheckIcon : CirclePlayIcon;

  return (
    <>
      <Button
        type="button"
        size="lg"
        className={class_names(className)}
        disabled={!look.confirm}
        onClick={() => setOpen(true)}
      >
        <Icon />
        {look.label}
      </Button>
      {look.confirm && (
        <ConfirmDialog
          open={open}
          onOpenChange={setOpen}
          title={look.confirm.title}
          description={look.confirm.text}
          confirmLabel={look.confirm.label}
          onConfirm={() => {
            setOpen(false);
            navigate("/exam", { state: { candidate } });
          }}
        />
      )}
    </>
  );
}
