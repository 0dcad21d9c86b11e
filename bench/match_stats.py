"""Figures of a match: Elo difference with its 95% error bar, from game
results (wins, draws, losses) or from game pairs (the pentanomial count of
pairs scoring 0, 1/2, 1, 3/2 and 2 points), and the log-likelihood ratio of a
sequential probability ratio test over pairs, computed as fastchess does.
"""

import math

Z95 = 1.959963984540054  # two-sided 95% quantile of the normal distribution


def elo_of_score(score):
    """Elo difference of an expected score strictly between 0 and 1."""
    return -400.0 * math.log10(1.0 / score - 1.0)


def _elo_with_error(outcomes, counts):
    """(Elo, 95% error, mean score) of a distribution of per-unit scores."""
    total = sum(counts)
    if total == 0:
        return None
    mean = sum(o * c for o, c in zip(outcomes, counts)) / total
    variance = sum(c * (o - mean) ** 2 for o, c in zip(outcomes, counts)) / total
    if mean <= 0.0 or mean >= 1.0:
        return (-math.inf if mean <= 0.0 else math.inf), math.nan, mean
    spread = Z95 * math.sqrt(variance / total)
    low, high = max(mean - spread, 1e-9), min(mean + spread, 1 - 1e-9)
    return elo_of_score(mean), (elo_of_score(high) - elo_of_score(low)) / 2.0, mean


def elo_of_games(wins, draws, losses):
    """(Elo, 95% error, score) from single games."""
    return _elo_with_error((1.0, 0.5, 0.0), (wins, draws, losses))


def elo_of_pairs(penta):
    """(Elo, 95% error, score) from the pentanomial count [LL, LD, WL+DD, WD, WW]."""
    return _elo_with_error((0.0, 0.25, 0.5, 0.75, 1.0), penta)


def normalized_elo_of_pairs(penta):
    """(normalized Elo, its 95% error) of the pentanomial count, as fastchess prints it."""
    total = sum(penta)
    if total == 0:
        return None
    outcomes = (0.0, 0.25, 0.5, 0.75, 1.0)
    mean = sum(o * c for o, c in zip(outcomes, penta)) / total
    variance = sum(c * (o - mean) ** 2 for o, c in zip(outcomes, penta)) / total
    if variance == 0:
        return math.nan, math.nan
    scale = 800.0 / math.log(10) / math.sqrt(2 * variance)
    return (mean - 0.5) * scale, Z95 * math.sqrt(variance / total) * scale


def sprt_bounds(alpha, beta):
    """(lower, upper) LLR bounds: H0 is accepted at or below the lower, H1 at or above the upper."""
    return math.log(beta / (1 - alpha)), math.log((1 - beta) / alpha)


def _root(f, a, b, epsilon):
    """A root of f between a and b, f(a) < 0 < f(b) or the reverse (bisection)."""
    fa = f(a)
    for _ in range(200):
        middle = (a + b) / 2
        if abs(b - a) <= 2 * epsilon:
            break
        fm = f(middle)
        if fm == 0:
            return middle
        if (fm < 0) == (fa < 0):
            a, fa = middle, fm
        else:
            b = middle
    return (a + b) / 2


def _mle_normalized(outcomes, probs, mu_ref, t_star):
    """Maximum likelihood distribution with normalized Elo t_star (M. Van den Bergh's method)."""
    n = len(outcomes)
    p = [1.0 / n] * n
    for _ in range(10):
        mu = sum(o * q for o, q in zip(outcomes, p))
        sigma = math.sqrt(sum(q * (o - mu) ** 2 for o, q in zip(outcomes, p)))
        phi = [o - mu_ref - 0.5 * t_star * sigma * (1 + ((o - mu) / sigma) ** 2) for o in outcomes]
        low, high = -1.0 / max(phi), -1.0 / min(phi)

        def equation(x):
            return sum(q * f / (1 + x * f) for q, f in zip(probs, phi))

        # the equation runs to minus and plus infinity at the ends of the interval
        span = high - low
        theta = _root(equation, low + span * 1e-12, high - span * 1e-12, 1e-9)
        new = [q / (1 + theta * f) for q, f in zip(probs, phi)]
        change = max(abs(a - b) for a, b in zip(new, p))
        p = new
        if change < 1e-4:
            break
    return p


def _mle_logistic(outcomes, probs, score):
    """Maximum likelihood distribution with expected score `score`."""
    low, high = -1.0 / (outcomes[-1] - score), -1.0 / (outcomes[0] - score)

    def equation(x):
        return sum(q * (o - score) / (1 + x * (o - score)) for o, q in zip(outcomes, probs))

    span = high - low
    theta = _root(equation, low + span * 1e-12, high - span * 1e-12, 1e-9)
    return [q / (1 + theta * (o - score)) for o, q in zip(outcomes, probs)]


def sprt_llr(penta, elo0, elo1, model="normalized"):
    """Log-likelihood ratio of H1 (elo1) against H0 (elo0) from the pentanomial
    count [LL, LD, WL+DD, WD, WW]; model "normalized" (nElo bounds) or
    "logistic" (plain Elo bounds). Empty cells count as 0.001 pairs."""
    counts = [c if c > 0 else 1e-3 for c in penta]
    total = sum(counts)
    probs = [c / total for c in counts]
    outcomes = (0.0, 0.25, 0.5, 0.75, 1.0)
    if model == "normalized":
        t0 = math.sqrt(2.0) * elo0 / (800.0 / math.log(10))
        t1 = math.sqrt(2.0) * elo1 / (800.0 / math.log(10))
        p0 = _mle_normalized(outcomes, probs, 0.5, t0)
        p1 = _mle_normalized(outcomes, probs, 0.5, t1)
    else:
        p0 = _mle_logistic(outcomes, probs, 1 / (1 + 10 ** (-elo0 / 400)))
        p1 = _mle_logistic(outcomes, probs, 1 / (1 + 10 ** (-elo1 / 400)))
    return total * sum(q * (math.log(b) - math.log(a)) for q, a, b in zip(probs, p0, p1))


def format_elo(figures):
    """'+12.3 +/- 45.6' (or '+inf', '-inf' for a clean sweep)."""
    if figures is None:
        return "-"
    elo, error = figures[0], figures[1]
    if math.isinf(elo):
        return "+inf" if elo > 0 else "-inf"
    return "%+.1f +/- %.1f" % (elo, error)
