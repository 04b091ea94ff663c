// jsdom lays nothing out and has no scrolling; components that scroll into view run there as a no-op.
if (typeof Element !== "undefined" && !("scrollIntoView" in Element.prototype)) {
  Object.defineProperty(Element.prototype, "scrollIntoView", { value() {}, writable: true, configurable: true });
}
