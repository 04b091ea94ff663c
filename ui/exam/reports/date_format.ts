const LOCALE = "en-IN";
// A bare year-month-day names a calendar day, not an instant.
const DATE_ONLY = /^\d{4}-\d{2}-\d{2}$/;

function read_time(value: string | null | undefined): Date | null {
  if (!value) return null;
  const time = new Date(value);
  return Number.isNaN(time.getTime()) ? null : time;
}

/** A stored ISO time as a medium date and a short time in local time; a text that is no time comes back unchanged. */
export function format_date_time(value: string | null | undefined): string {
  if (!value) return "";
  const time = read_time(value);
  if (!time) return value;
  return time.toLocaleString(LOCALE, { dateStyle: "medium", timeStyle: "short" });
}

/** A stored date as day/month/year; a text that is no date comes back unchanged. */
export function format_date(value: string | null | undefined): string {
  if (!value) return "";
  const time = read_time(value);
  if (!time) return value;
  // Read as midnight UTC, a bare date would show the day before west of Greenwich; it keeps its own day.
  return time.toLocaleDateString(LOCALE, DATE_ONLY.test(value) ? { timeZone: "UTC" } : undefined);
}
