import { useSyncExternalStore } from "react";

/** A value that changes often, read by the few components that show it. */
export interface ValueStore<T> {
  get(): T;
  subscribe(listener: () => void): () => void;
}

export interface ValueStoreWriter<T> extends ValueStore<T> {
  set(next: T): void;
}

/**
 * Holds a value outside any screen's state, so a change re-renders only the components that read it (a clock's
 * seconds, the typed text), not the screen around them.
 */
export function create_value_store<T>(initial: T): ValueStoreWriter<T> {
  let value = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => value,
    set(next) {
      if (Object.is(next, value)) return;
      value = next;
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

/** The value `store` holds now; the calling component re-renders on each change. */
export function useStoreValue<T>(store: ValueStore<T>): T {
  return useSyncExternalStore(store.subscribe, store.get);
}
