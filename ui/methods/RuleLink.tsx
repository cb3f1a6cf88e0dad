import { evidenceLevelLabels } from './areas';
import { findRuleCard } from './lookups';
import { MethodLink } from './MethodLink';

/** The "Why:" line under a plan or week finding; nothing for a rule no card explains. */
export function RuleLink({ rule }: { rule: string }) {
  const card = findRuleCard(rule);
  if (!card) return null;
  return (
    <div className="rule-link">
      Why: <MethodLink method={card.id}>{card.name}</MethodLink> · {evidenceLevelLabels[card.level]}
    </div>
  );
}
