import { DATE_SIZES, is_date_text } from "./segmented_text";
import { SegmentedField, type SegmentedFieldProps } from "./SegmentedField";

/**
 * A date typed as "YYYY-MM-DD". The web view's own date field takes no digits from the keyboard here, so the
 * kit has its own; it gives the same text.
 */
export function DateField(props: SegmentedFieldProps) {
  return (
    <SegmentedField
      data-slot="date-field"
      placeholder="YYYY-MM-DD"
      sizes={DATE_SIZES}
      separator="-"
      is_complete={is_date_text}
      invalid_message="Enter a date as YYYY-MM-DD, for example 2026-03-14."
      {...props}
    />
  );
}
