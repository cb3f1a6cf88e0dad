import { useEffect } from 'react';
import { useLatest } from './useLatest';

/**
 * The page's layers that Escape closes, lowest first. Escape goes to the top-most open layer only; among
 * open layers of one level, to the newest. From `calendar` up, a layer takes the key before anything
 * under it, a focused field included (capture phase); `layer` and `view` hear it only when the focused
 * field or control did not keep it for itself (bubble phase).
 */
export const escapeLevels = ['view', 'layer', 'calendar', 'panel', 'drag'] as const;
export type EscapeLevel = (typeof escapeLevels)[number];

/** Closes the layer; `false` when it had nothing to close, so the key goes on to the layer below. */
export type EscapeClose = (event: KeyboardEvent) => boolean | void;

interface Layer {
  readonly rank: number;
  readonly close: EscapeClose;
}

const capturedFrom = escapeLevels.indexOf('calendar');
// Open layers, oldest first.
const open: Layer[] = [];

function listener(capture: boolean) {
  return (event: KeyboardEvent) => {
    if (event.key !== 'Escape' || event.defaultPrevented) return;
    const candidates = open
      .filter((layer) => layer.rank >= capturedFrom === capture)
      .map((layer, order) => ({ layer, order }))
      .sort((a, b) => b.layer.rank - a.layer.rank || b.order - a.order);
    for (const { layer } of candidates) {
      if (layer.close(event) === false) continue;
      event.preventDefault();
      return;
    }
  };
}

const onCapture = listener(true);
const onBubble = listener(false);

/**
 * Opens a layer of `level` until the returned function closes it. For layers opened outside React (a drag
 * under way); components use useEscapeLayer.
 */
export function openEscapeLayer(level: EscapeLevel, close: EscapeClose): () => void {
  const layer: Layer = { rank: escapeLevels.indexOf(level), close };
  if (open.length === 0) {
    window.addEventListener('keydown', onCapture, true);
    window.addEventListener('keydown', onBubble);
  }
  open.push(layer);
  return () => {
    const at = open.indexOf(layer);
    if (at < 0) return;
    open.splice(at, 1);
    if (open.length === 0) {
      window.removeEventListener('keydown', onCapture, true);
      window.removeEventListener('keydown', onBubble);
    }
  };
}

/** Escape closes this layer of `level` while it is `shown` and nothing above it is open. */
export function useEscapeLayer(level: EscapeLevel, shown: boolean, close: EscapeClose): void {
  const latest = useLatest(close);
  useEffect(() => {
    if (!shown) return undefined;
    return openEscapeLayer(level, (event) => latest.current(event));
  }, [level, shown, latest]);
}
