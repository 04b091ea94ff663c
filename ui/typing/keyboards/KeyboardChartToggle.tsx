import { useState } from "react";
import { KeyboardIcon } from "lucide-react";
import { Button } from "@/kit/Button";
import type { HindiKeyboard } from "./hindi_keyboards";
import { HindiKeyboardChart } from "./HindiKeyboardChart";

/** A button that shows or hides the chart of a Unicode Hindi keyboard. */
export function KeyboardChartToggle({ keyboard }: { keyboard: HindiKeyboard }) {
  const [open, set_open] = useState(false);
  return (
    <div className="grid justify-items-start gap-2">
      <Button type="button" variant="outline" size="sm" aria-expanded={open} onClick={() => set_open((now) => !now)}>
        <KeyboardIcon aria-hidden />
        {open ? "Hide keyboard chart" : "Show keyboard chart"}
      </Button>
      {open && <HindiKeyboardChart keyboard={keyboard} />}
    </div>
  );
}
