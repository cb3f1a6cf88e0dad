// The 74 method cards in display order, assembled from the catalogue table, the formulas and the texts.
// Each part is keyed by card id, so a card missing from any of them fails to compile.
import { catalogue } from './catalogue';
import { methodCardIds, type MethodCardId } from './cardIds';
import { methodFormulas } from './formulas';
import { libraryTexts } from './texts/library';
import { loadTexts } from './texts/load';
import { macroTexts } from './texts/macro';
import { pacesTexts } from './texts/paces';
import { profileTexts } from './texts/profile';
import { recoveryTexts } from './texts/recovery';
import { shapeTexts } from './texts/shape';
import { weekTexts } from './texts/week';
import type { CardText, MethodCard } from './types';

const cardTexts: Record<MethodCardId, CardText> = {
  ...pacesTexts,
  ...shapeTexts,
  ...profileTexts,
  ...recoveryTexts,
  ...loadTexts,
  ...weekTexts,
  ...macroTexts,
  ...libraryTexts,
};

export const methodCards: readonly MethodCard[] = methodCardIds.map((id) => ({
  id,
  ...catalogue[id],
  ...cardTexts[id],
  ...methodFormulas[id],
}));
