import { type RefObject, useState } from 'react';
import { useElementWidth } from '../shell/widgets/useElementWidth';

export function useChartWidth(ref: RefObject<Element | null>): number {
  return useElementWidth(ref, 800);
}

/** A per-chart id for clip regions, drawn once: six random base-36 characters. */
export function useClipId(): string {
  const [id] = useState(() => `clip-${Math.random().toString(36).slice(2).padEnd(6, '0').slice(0, 6)}`);
  return id;
}
