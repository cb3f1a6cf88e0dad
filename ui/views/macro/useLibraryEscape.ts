import { useEffect, useRef } from 'react';

/**
 * Escape closes the plan library while it is open, and nothing else: a layer above it (method panel,
 * calendar, dialog) takes the key first and marks it handled, and with the library closed the key is left
 * to whatever lies under the view.
 */
export function useLibraryEscape(open: boolean, close: () => void): void {
  const latest = useRef(close);
  latest.current = close;
  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      event.preventDefault();
      latest.current();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [open]);
}
