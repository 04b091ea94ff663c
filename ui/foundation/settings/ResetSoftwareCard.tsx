import { useState } from "react";
import { RotateCcwIcon } from "lucide-react";
import { DEFAULT_ADMIN_PASSWORD } from "@/foundation/admin_credentials";
import { ConfirmDialog } from "@/kit/ConfirmDialog";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { Input } from "@/kit/Input";
import { PRODUCT_TITLE } from "@/platform/product";

const RESET_WORD = "RESET";

export interface ResetSoftwareCardProps {
  /** Deletes everything; reports its own failure. The reset step closes when it returns. */
  onReset: () => Promise<void>;
}

/** The overlay that only "Cancel" closes; typing the word exactly hands over to the final question. */
function ResetWordOverlay({
  word,
  onWordChange,
  onCancel,
}: {
  word: string;
  onWordChange: (word: string) => void;
  onCancel: () => void;
}) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="reset-word-title"
        className="grid w-full max-w-sm gap-4 rounded-xl bg-white p-6 shadow-lg"
      >
        <p id="reset-word-title" className="font-bold">
          Type RESET to confirm
        </p>
        <p className="text-sm text-muted-foreground">This deletes all data in {PRODUCT_TITLE} on this computer.</p>
        <Input
          autoFocus
          placeholder={RESET_WORD}
          aria-label="Reset word"
          autoComplete="off"
          value={word}
          onChange={(event) => onWordChange(event.target.value)}
        />
        <div className="flex justify-end">
          <Button type="button" variant="outline" onClick={onCancel}>
            Cancel
          </Button>
        </div>
      </div>
    </div>
  );
}

/** The red card and its two-step question before everything is deleted. */
export function ResetSoftwareCard({ onReset }: ResetSoftwareCardProps) {
  const [open, set_open] = useState(false);
  const [word, set_word] = useState("");
  const word_given = word === RESET_WORD;

  function start() {
    set_word("");
    set_open(true);
  }

  async function confirm() {
    await onReset();
    set_open(false);
  }

  return (
    <Card className="border-red-300">
      <CardHeader>
        <CardTitle className="text-red-700">Reset software</CardTitle>
        <CardDescription>
          Deletes every question paper, test, candidate, result, practice session and setting, and sets the admin
          password back to {DEFAULT_ADMIN_PASSWORD}. Take a backup first. This cannot be undone.
        </CardDescription>
      </CardHeader>
      <CardContent>
        <Button type="button" variant="destructive" onClick={start}>
          <RotateCcwIcon />
          Reset software
        </Button>
      </CardContent>
      {open && !word_given && <ResetWordOverlay word={word} onWordChange={set_word} onCancel={() => set_open(false)} />}
      <ConfirmDialog
        open={open && word_given}
        onOpenChange={(next) => !next && set_open(false)}
        title="Reset everything now?"
        description="All data will be deleted and the app will return to the home screen."
        confirmLabel="Delete all data"
        destructive
        onConfirm={confirm}
      />
    </Card>
  );
}
