import { memo } from "react";
import { PassageView, type PassageViewProps } from "./PassageView";
import { useValueAfterPaint } from "./use_value_after_paint";
import { useStoreValue, type ValueStore } from "./value_store";

export interface PassageViewAfterPaintProps extends Omit<PassageViewProps, "typed" | "keyed"> {
  /** The typed text; read here, so a key re-renders the passage alone, not the screen holding it. */
  typed: ValueStore<string>;
}

/**
 * The passage view of a typing screen: a key's frame paints the typing box alone, as a bare text box would, and the
 * passage's marks follow in the next frame. The caret still turns solid with the key.
 */
export const PassageViewAfterPaint = memo(function PassageViewAfterPaint({
  typed,
  ...props
}: PassageViewAfterPaintProps) {
  const keyed = useStoreValue(typed);
  const shown = useValueAfterPaint(keyed);
  return <PassageView {...props} typed={shown} keyed={keyed} />;
});
