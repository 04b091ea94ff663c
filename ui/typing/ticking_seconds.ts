import { create_value_store, useStoreValue, type ValueStore, type ValueStoreWriter } from "./value_store";

/** A clock's whole seconds, read by the parts that show them. */
export type TickingSeconds = ValueStore<number>;

export type TickingSecondsWriter = ValueStoreWriter<number>;

/**
 * Holds a clock's seconds outside any screen's state: a new second re-renders only the components that show it
 * (the clock, a live figure), not the typing screen around them.
 */
export function create_ticking_seconds(initial = 0): TickingSecondsWriter {
  return create_value_store(initial);
}

/** The seconds `clock` holds now; the calling component re-renders on each change. */
export function useTickingSeconds(clock: TickingSeconds): number {
  return useStoreValue(clock);
}
