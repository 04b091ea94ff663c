/**
 * A small label over a value in the practice screen's header. The value's box has a fixed size and contains its
 * layout, so a figure that changes with every keystroke does not lay out the page again.
 */
export function PracticeStat({ label, value }: { label: string; value: string }) {
  return (
    <div className="flex flex-col items-center gap-0.5">
      <span className="text-[10px] font-medium tracking-wider text-muted-foreground uppercase">{label}</span>
      <span className="h-7 w-18 text-center text-xl font-semibold tabular-nums [contain:strict]">{value}</span>
    </div>
  );
}
