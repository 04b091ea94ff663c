/**
 * Typed text shaped into fixed-width digit groups with a separator, as date and time fields show it:
 * the separator appears when the next group starts, a typed separator ends a group early (a one-digit month,
 * day, hour or minute gets its leading 0), and anything else is dropped.
 */
export function shape_segmented_text(raw: string, sizes: readonly number[], separator: string): string {
  const parts = [""];
  for (const char of raw) {
    const last = parts.length - 1;
    if (char >= "0" && char <= "9") {
      if (parts[last].length < sizes[last]) parts[last] += char;
      else if (parts.length < sizes.length) parts.push(char);
    } else if (char === separator && parts[last] !== "" && parts.length < sizes.length) {
      if (sizes[last] === 2) parts[last] = parts[last].padStart(2, "0");
      parts.push("");
    }
  }
  return parts.join(separator);
}

export const DATE_SIZES = [4, 2, 2] as const;
export const TIME_SIZES = [2, 2] as const;

/** A real calendar day written "YYYY-MM-DD". */
export function is_date_text(text: string): boolean {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!match) return false;
  const [year, month, day] = match.slice(1).map(Number);
  const date = new Date(Date.UTC(year, month - 1, day));
  return date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day && year > 0;
}

/** A time of day on the 24-hour clock written "HH:MM". */
export function is_time_text(text: string): boolean {
  return /^([01]\d|2[0-3]):[0-5]\d$/.test(text);
}
