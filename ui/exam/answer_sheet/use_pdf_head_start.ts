import { useEffect } from "react";
import { prepare_answer_sheet_pdf } from "./answer_sheet_pdf";

/**
 * Once `ready` (the screen shows what it offers a PDF of), readies the PDF writer and its faces at the page's next
 * idle moment, so the first PDF does not wait for them and the screen's own drawing does not wait for the PDF's.
 */
export function usePdfHeadStart(ready: boolean): void {
  useEffect(() => {
    if (!ready) return;
    if (typeof window.requestIdleCallback === "function") {
      const handle = window.requestIdleCallback(() => void prepare_answer_sheet_pdf(), { timeout: 2000 });
      return () => window.cancelIdleCallback(handle);
    }
    const timer = window.setTimeout(() => void prepare_answer_sheet_pdf(), 0);
    return () => window.clearTimeout(timer);
  }, [ready]);
}
