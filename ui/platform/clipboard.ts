/** Puts the text on the system clipboard; resolves to false when the clipboard refuses it. */
export async function copy_to_clipboard(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}
