import { useCallback, useEffect, useState } from "react";
import { error_text } from "@/platform/error_text";
import { list_evaluation_figures, type EvaluationFigures } from "./evaluation_figures";

/**
 * The evaluation figures of every result, read with each load of the report (`loads` counts them; nothing is read
 * before the first); a failure keeps the old ones.
 */
export function useEvaluationFigures(
  loads: number,
  on_error: (message: string | null) => void,
): { figures: ReadonlyMap<number, EvaluationFigures>; reload: () => Promise<void> } {
  const [figures, set_figures] = useState<ReadonlyMap<number, EvaluationFigures>>(new Map());
  const reload = useCallback(async () => {
    try {
      set_figures(await list_evaluation_figures());
    } catch (failure) {
      on_error(`Could not load the evaluations: ${error_text(failure)}`);
    }
  }, [on_error]);
  useEffect(() => {
    if (loads > 0) void reload();
  }, [loads, reload]);
  return { figures, reload };
}
