const LOCALE = "en-IN";
// A bare year-month-day names a calendar day, not an instant.
const DATE_ONLY = /^\d{4}-\d{2}-\d{2}$/;

function read_time(value: string | null | undefined): Date | null {
  if (!value) return null;
  const time = new Date(value);
  return Number.isNaN(time.getTime()) ? null : time;
}

type FormatKind = "date_time" | "local_date" | "bare_date";

const FORMAT_OPTIONS: Readonly<Record<FormatKind, Intl.DateTimeFormatOptions | undefined>> = {
  date_time: { dateStyle: "medium", timeStyle: "short" },
  local_date: undefined,
  // Read as midnight UTC, a bare date would show the day before west of Greenwich; it keeps its own day.
  bare_date: { timeZone: "UTC" },
};

// Making a formatter costs far more than using one, and a report or an export formats thousands of times, so one is
// kept per kind and local zone. The zone is told by its offsets in January and July, which a change of the
// system's zone moves.
const JANUARY = new Date(Date.UTC(2026, 0, 15));
const JULY = new Date(Date.UTC(2026, 6, 15));
const formatters = new Map<string, Intl.DateTimeFormat>();

function formatter(kind: FormatKind): Intl.DateTimeFormat {
  const key = `${kind} ${JANUARY.getTimezoneOffset()} ${JULY.getTimezoneOffset()}`;
  let made = formatters.get(key);
  if (!made) {
    made = new Intl.DateTimeFormat(LOCALE, FORMAT_OPTIONS[kind]);
    formatters.set(key, made);
  }
  return made;
}

/** A stored ISO time as a medium date and a short time in local time; a text that is no time comes back unchanged. */
export function format_date_time(value: string | null | undefined): string {
  if (!value) return "";
  const time = read_time(value);
  if (!time) return value;
  return formatter("date_time").format(time);
}

/** A stored date as day/month/year; a text that is no date comes back unchanged. */
export function format_date(value: string | null | undefined): string {
  if (!value) return "";
  const time = read_time(value);
  if (!time) return value;
  return formatter(DATE_ONLY.test(value) ? "bare_date" : "local_date").format(time);
}
