/** The message text of any failure: an error's message, a host error text unchanged, else its JSON. */
export function error_text(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (typeof failure === "string") return failure;
  try {
    const json = JSON.stringify(failure);
    if (json !== undefined) return json;
  } catch {
    // circular or otherwise unserialisable: fall through to the plain form
  }
  return String(failure);
}
