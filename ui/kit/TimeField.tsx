import { is_time_text, TIME_SIZES } from "./segmented_text";
import { SegmentedField, type SegmentedFieldProps } from "./SegmentedField";

/** A time of day typed as "HH:MM" on the 24-hour clock; like the date field, in place of the web view's own. */
export function TimeField(props: SegmentedFieldProps) {
  return (
    <SegmentedField
      data-slot="time-field"
      placeholder="HH:MM"
      sizes={TIME_SIZES}
      separator=":"
      is_complete={is_time_text}
      invalid_message="Enter a time as HH:MM on the 24-hour clock, for example 09:30."
      {...props}
    />
  );
}
