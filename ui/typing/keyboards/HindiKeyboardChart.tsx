import { memo, useMemo } from "react";
import { UNICODE_HINDI_FONT_STACK } from "../unicode_hindi";
import { HINDI_KEYBOARD_LABELS, type HindiKeyboard } from "./hindi_keyboards";
import { keyboard_chart_rows } from "./keyboard_chart";

const ROW_INDENT = ["", "pl-6", "pl-9", "pl-12"];

/** A small chart of a Unicode Hindi keyboard: on each key its Shift text above its plain text. */
export const HindiKeyboardChart = memo(function HindiKeyboardChart({ keyboard }: { keyboard: HindiKeyboard }) {
  const rows = useMemo(() => keyboard_chart_rows(keyboard), [keyboard]);
  return (
    <figure
      className="grid gap-1"
      data-testid="hindi-keyboard-chart"
      aria-label={`${HINDI_KEYBOARD_LABELS[keyboard]} chart`}
    >
      {rows.map((keys, row) => (
        <div key={row} className={`flex gap-1 ${ROW_INDENT[row]}`}>
          {keys.map((key) => (
            <div
              key={key.code}
              title={key.label}
              className="grid h-11 w-10 shrink-0 grid-rows-2 rounded border bg-card px-1 text-center leading-tight shadow-xs"
              style={{ fontFamily: UNICODE_HINDI_FONT_STACK }}
            >
              <span className="text-xs text-muted-foreground">{key.shift}</span>
              <span className="text-sm">{key.base}</span>
            </div>
          ))}
        </div>
      ))}
      <figcaption className="text-xs text-muted-foreground">
        {HINDI_KEYBOARD_LABELS[keyboard]}: Shift gives the upper sign of each key.
      </figcaption>
    </figure>
  );
});
