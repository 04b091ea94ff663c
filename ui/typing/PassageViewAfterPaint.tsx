import { memo } from "react";
import { PassageView, type PassageViewProps } from "./PassageView";
import { useStoreAfterPaint } from "./use_store_after_paint";
import type { ValueStore } from "./value_store";

export interface PassageViewAfterPaintProps extends Omit<PassageViewProps, "typed" | "keys"> {
  /** The typed text; read here, so a key re-renders the passage alone, not the screen holding it. */
  typed: ValueStore<string>;
}

/**
 * The passage view of a typing screen: a key's frame paints the typing box alone, as a bare text box would, and the
 * passage's marks follow in the next frame. The caret still turns solid with the key, without a render.
 */
export const PassageViewAfterPaint = memo(function PassageViewAfterPaint({
  typed,
  ...props
}: PassageViewAfterPaintProps) {
  const shown = useStoreAfterPaint(typed);
  return <PassageView {...props} typed={shown} keys={typed.subscribe} />;
});
