/**
 * The one button whose text or aria-label is `name`. Much cheaper than a role query, which works out the
 * accessibility tree of the whole document and slows long screen tests to a crawl on a busy machine.
 */
export function button_named(name: string, within: ParentNode = document): HTMLButtonElement {
  const found = [...within.querySelectorAll("button")].filter(
    (button) => button.getAttribute("aria-label") === name || button.textContent?.trim() === name,
  );
  if (found.length !== 1) throw new Error(`expected one button "${name}", found ${found.length}`);
  return found[0];
}
