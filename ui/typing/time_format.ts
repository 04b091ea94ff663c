/** Seconds as "MM:SS"; minutes grow past 99 rather than wrapping, and negative time shows as 00:00. */
export function format_mm_ss(seconds: number): string {
  const t = seconds > 0 ? Math.floor(seconds) : 0;
  const minutes = Math.floor(t / 60);
  const secs = t % 60;
  return `${String(minutes).padStart(2, "0")}:${String(secs).padStart(2, "0")}`;
}
