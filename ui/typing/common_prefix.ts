/** Length of the common prefix of `a` and `b`: where an edit of a typed text starts. */
export function common_prefix(a: string, b: string): number {
  // Typing and backspace at the end: one native comparison instead of a loop over the whole text.
  if (b.startsWith(a)) return a.length;
  if (a.startsWith(b)) return b.length;
  const limit = Math.min(a.length, b.length);
  let i = 0;
  while (i < limit && a.charCodeAt(i) === b.charCodeAt(i)) i++;
  return i;
}
