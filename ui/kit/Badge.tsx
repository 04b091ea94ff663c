import type { ComponentProps } from "react";
import { class_names } from "./class_names";

/** A small rounded label; callers colour it through `className`. */
export function Badge({ className, ...props }: ComponentProps<"span">) {
  return (
    <span
      data-slot="badge"
      className={class_names(
        "inline-flex w-fit shrink-0 items-center justify-center rounded-md px-2 py-0.5 text-xs font-medium whitespace-nowrap",
        className,
      )}
      {...props}
    />
  );
}
