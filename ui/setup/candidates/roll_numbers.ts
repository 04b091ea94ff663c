/** A roll number is exactly this many ASCII digits, "001" to "999". */
export const ROLL_NUMBER_DIGITS = 3;

const ROLL_PATTERN = new RegExp(`^[0-9]{${ROLL_NUMBER_DIGITS}}$`);
const SHORT_ROLL_PATTERN = new RegExp(`^[0-9]{1,${ROLL_NUMBER_DIGITS}}$`);

/** What a roll field keeps of a keystroke or a paste: its ASCII digits, at most three. */
export function digits_only_roll(text: string): string {
  return text.replace(/[^0-9]/g, "").slice(0, ROLL_NUMBER_DIGITS);
}

/** Trims and fills one to three digits with leading zeros; any other text comes back trimmed only. */
export function normalize_roll_number(value: unknown): string {
  const text = value === undefined || value === null ? "" : String(value).trim();
  return SHORT_ROLL_PATTERN.test(text) ? text.padStart(ROLL_NUMBER_DIGITS, "0") : text;
}

/** Checks a roll number already normalised; neither trims nor fills. */
export function validate_roll_number(roll: string): string | undefined {
  if (roll === "") return "Roll number is required";
  if (!ROLL_PATTERN.test(roll)) return "Roll number must be exactly 3 digits (e.g. 001)";
  if (roll === "000") return "Roll number cannot be 000";
  return undefined;
}
