import { CircleCheckIcon } from "lucide-react";
import {
  AlertDialog,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
} from "@/kit/AlertDialog";
import { Button } from "@/kit/Button";

export interface ExamCompletedDialogProps {
  open: boolean;
  candidateName: string;
  onOk(): void;
}

function keep_open(event: Event) {
  event.preventDefault();
}

/** Covers the screen once the result is stored; only "OK" leaves it. */
export function ExamCompletedDialog({ open, candidateName, onOk }: ExamCompletedDialogProps) {
  return (
    <AlertDialog open={open}>
      <AlertDialogContent onEscapeKeyDown={keep_open} className="justify-items-center text-center">
        <div className="flex size-16 items-center justify-center rounded-full bg-green-100 text-green-600">
          <CircleCheckIcon className="size-10" aria-hidden />
        </div>
        <AlertDialogHeader className="text-center sm:text-center">
          <AlertDialogTitle>Exam Completed</AlertDialogTitle>
          <AlertDialogDescription>
            {candidateName}&apos;s typing test has been submitted successfully.
          </AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter className="sm:justify-center">
          <Button type="button" className="min-w-24" onClick={onOk}>
            OK
          </Button>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}
