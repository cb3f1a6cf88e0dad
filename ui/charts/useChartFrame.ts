import { type RefObject, useEffect, useState } from 'react';
import { useElementWidth } from '../platform/hooks/useElementWidth';

const defaultChartWidth = 800;

// The width each named chart last had. A view shown again draws its charts at once at the width they
// had, instead of drawing them at the default and again once measured.
const rememberedWidths = new Map<string, number>();

/** `name` (the chart's title) lets a chart drawn again start at the width it last had. */
export function useChartWidth(ref: RefObject<Element | null>, name?: string): number {
  // A chart shown again is not measured at mount: its remembered width is right unless the window changed.
  const [remembered] = useState(() => (name !== undefined ? rememberedWidths.get(name) : undefined));
  const width = useElementWidth(ref, remembered || defaultChartWidth, !remembered);
  useEffect(() => {
    if (name !== undefined) rememberedWidths.set(name, width);
  }, [name, width]);
  return width;
}

/** A per-chart id for clip regions, drawn once: six random base-36 characters. */
export function useClipId(): string {
  const [id] = useState(() => `clip-${Math.random().toString(36).slice(2).padEnd(6, '0').slice(0, 6)}`);
  return id;
}
