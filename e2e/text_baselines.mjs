// Where the text of elements stands: a zero-size box put at the end of an element's text sits on its baseline.

/** The baselines (pixels from the top) of the elements `selector` finds within `parent`, in document order. */
export const text_baselines = (driver, parent, selector) =>
  driver.executeScript(
    `return [...arguments[0].querySelectorAll(arguments[1])].map((element) => {
       const host = element.querySelector("span") ?? element;
       const mark = document.createElement("span");
       mark.style.cssText = "display: inline-block; width: 0; height: 0";
       host.appendChild(mark);
       const y = mark.getBoundingClientRect().bottom;
       mark.remove();
       return y;
     });`,
    parent,
    selector,
  );
