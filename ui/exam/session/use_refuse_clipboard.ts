import { useEffect } from "react";

const REFUSED_EVENTS = ["paste", "copy", "cut", "contextmenu"] as const;

function refuse(event: Event) {
  event.preventDefault();
}

/** While the calling screen is shown, paste, copy, cut and the context menu do nothing anywhere in the window. */
export function useRefuseClipboard() {
  useEffect(() => {
    // Captured at the document, so dialogs drawn outside the screen's element are covered too.
    for (const type of REFUSED_EVENTS) document.addEventListener(type, refuse, true);
    return () => {
      for (const type of REFUSED_EVENTS) document.removeEventListener(type, refuse, true);
    };
  }, []);
}
