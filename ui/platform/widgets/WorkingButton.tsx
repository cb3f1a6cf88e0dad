import type { ReactNode } from 'react';

export interface WorkingButtonProps {
  /** True while the button's work runs. */
  working: boolean;
  /** The short text the button shows while its work runs, as "Applying…". */
  workingText: string;
  /** Disabled for a reason of its own, also when not working. */
  disabled?: boolean;
  className?: string;
  onClick: () => void;
  children: ReactNode;
}

/**
 * The button of an action that writes more than once: while the action runs it is disabled, tells
 * assistive technology that it is busy, and says what it is doing in place of its label.
 */
export function WorkingButton({ working, workingText, disabled = false, className, onClick, children }: WorkingButtonProps) {
  return (
    <button type="button" className={className} disabled={working || disabled} aria-busy={working} onClick={onClick}>
      {working ? workingText : children}
    </button>
  );
}
