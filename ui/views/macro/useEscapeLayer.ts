import { useEffect, useRef } from 'react';

// The open layers of the view, oldest first: only the newest takes Escape.
const layers: object[] = [];

/**
 * Escape closes this layer (the plan library, a race or goal form) while it is open and is the newest one
 * open, and nothing else: a layer above the view (method panel, calendar, dialog) takes the key first and
 * marks it handled, and with no layer open the key is left to whatever lies under the view.
 */
export function useEscapeLayer(open: boolean, close: () => void): void {
  const latest = useRef(close);
  latest.current = close;
  useEffect(() => {
    if (!open) return;
    const layer = {};
    layers.push(layer);
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented || layers.at(-1) !== layer) return;
      event.preventDefault();
      latest.current();
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
      layers.splice(layers.indexOf(layer), 1);
    };
  }, [open]);
}
