/** The calendar mark of the date field's button; the button carries the label. */
export function CalendarIcon({ size = 15 }: { size?: number }) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 16 16"
      fill="none"
      stroke="currentColor"
      strokeWidth="1.3"
      strokeLinecap="round"
      aria-hidden="true"
    >
      <rect x="1.8" y="3" width="12.4" height="11" rx="1.6" />
      <line x1="1.8" y1="6.4" x2="14.2" y2="6.4" />
      <line x1="5" y1="1.4" x2="5" y2="4.2" />
      <line x1="11" y1="1.4" x2="11" y2="4.2" />
    </svg>
  );
}
