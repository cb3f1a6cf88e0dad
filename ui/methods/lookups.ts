// Finding a card by its id, and the card that explains a finding rule. Screens pass ids as plain text, so
// an unknown id is an ordinary answer (no card), never an error.
import type { FindingRule } from '../engine/checks/rules';
import { methodCards } from './cards';
import type { MethodCard } from './types';

export const methodCardIndex: ReadonlyMap<string, MethodCard> = new Map(methodCards.map((card) => [card.id, card]));

export function findMethodCard(id: string): MethodCard | undefined {
  return methodCardIndex.get(id);
}

export const ruleCardIndex: ReadonlyMap<string, MethodCard> = new Map(
  methodCards.flatMap((card) => (card.rules ?? []).map((rule): [FindingRule, MethodCard] => [rule, card])),
);

export function findRuleCard(rule: string): MethodCard | undefined {
  return ruleCardIndex.get(rule);
}
