// The Methods view's numbers and grouping: cards per evidence level, and matching cards per area.
import { type EvidenceLevel, methodAreas, type MethodArea } from './areas';
import { evidenceLevelOrder, methodAreaOrder } from './order';
import type { MethodCard } from './types';

export function countByLevel(cards: readonly MethodCard[]): Record<EvidenceLevel, number> {
  const counts = Object.fromEntries(evidenceLevelOrder.map((level) => [level, 0])) as Record<EvidenceLevel, number>;
  for (const card of cards) counts[card.level] += 1;
  return counts;
}

export interface MethodGroup {
  readonly area: MethodArea;
  readonly heading: string;
  readonly cards: readonly MethodCard[];
}

/** One group per area in area order, cards in the order given; areas without a card are left out. */
export function groupByArea(cards: readonly MethodCard[]): MethodGroup[] {
  return methodAreaOrder
    .map((area) => ({ area, heading: methodAreas[area], cards: cards.filter((card) => card.area === area) }))
    .filter((group) => group.cards.length > 0);
}
