import type { VariantProps } from "class-variance-authority";
import type { ComponentProps } from "react";
import { Slot } from "radix-ui";
import { class_names } from "./class_names";
import { button_variants } from "./button_variants";

export type ButtonVariant = NonNullable<VariantProps<typeof button_variants>["variant"]>;
export type ButtonSize = NonNullable<VariantProps<typeof button_variants>["size"]>;

export interface ButtonProps extends ComponentProps<"button"> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  /** Lends the button's look to the single child element instead of drawing a button. */
  asChild?: boolean;
}

export function Button({ className, variant = "default", size = "default", asChild = false, ...props }: ButtonProps) {
  const Component = asChild ? Slot.Root : "button";
  return (
    <Component
      data-slot="button"
      data-variant={variant}
      data-size={size}
      className={class_names(button_variants({ variant, size }), className)}
      {...props}
    />
  );
}
