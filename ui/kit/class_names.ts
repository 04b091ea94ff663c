import { clsx, type ClassValue } from "clsx";
import { twMerge } from "tailwind-merge";

/** Joins class lists in order; of two classes that set the same style property the later one wins. */
export function class_names(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs));
}
