import { memo } from "react";
import { PassageView, type PassageViewProps } from "./PassageView";
import { useValueAfterPaint } from "./use_value_after_paint";

/**
 * The passage view of a typing screen: a key's frame paints the typing box alone, as a bare text box would, and the
 * passage's marks follow in the next frame. The caret still turns solid with the key.
 */
export const PassageViewAfterPaint = memo(function PassageViewAfterPaint(props: PassageViewProps) {
  const typed = useValueAfterPaint(props.typed);
  return <PassageView {...props} typed={typed} keyed={props.typed} />;
});
